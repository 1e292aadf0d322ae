' Shapes shared by the programs:
' declared here, defined in main.bas.
type Vec2
  x as double
  y as double
  declare function length() as double
end type
declare sub describeItem(byref v as Vec2)
