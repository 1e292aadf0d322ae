operator [] (i as integer) byref as t
operator new[] (s as uinteger) as any ptr
#macro M(a, , b
