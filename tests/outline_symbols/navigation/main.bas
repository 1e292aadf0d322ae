#include "lib.bi"
function Vec2.length() as double
  return sqr(x * x + y * y)
end function
sub describeItem(byref v as Vec2)
  dim total as double = v.length()
  print total
end sub
#ifdef __FB_DEBUG__
dim shared v as Vec2
#endif
describeItem v
