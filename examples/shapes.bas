'' shapes.bas: a small geometry library and a report over a list of shapes.
'' Shows types with constructors, methods and properties, an enumeration, a
'' namespace, macros and the usual procedures.

#include once "crt/math.bi"

#define PI 3.14159265358979
#define SQUARE(x) ((x) * (x))
#macro PRINT_ROW(label, value)
    print label; tab(24); using "######.##"; value
#endmacro

const MAX_SHAPES = 16
const REPORT_TITLE = "Shape report"

enum ShapeKind
    kindCircle = 1
    kindRectangle
    kindTriangle
end enum

namespace Geometry

    type Point2D
        x as double
        y as double
        declare constructor ()
        declare constructor (byval px as double, byval py as double)
        declare function distanceTo (byref other as Point2D) as double
        declare operator cast () as string
    end type

    constructor Point2D ()
        x = 0
        y = 0
    end constructor

    constructor Point2D (byval px as double, byval py as double)
        x = px
        y = py
    end constructor

    function Point2D.distanceTo (byref other as Point2D) as double
        return sqr(SQUARE(other.x - x) + SQUARE(other.y - y))
    end function

    operator Point2D.cast () as string
        return "(" & x & ", " & y & ")"
    end operator

    type Shape
        kind as ShapeKind
        origin as Point2D
        private:
        sizes(0 to 2) as double
        public:
        declare constructor (byval k as ShapeKind, byref o as Point2D)
        declare destructor ()
        declare property size (byval index as integer) as double
        declare property size (byval index as integer, byval value as double)
        declare function area () as double
        declare function perimeter () as double
        declare sub describe ()
    end type

    constructor Shape (byval k as ShapeKind, byref o as Point2D)
        kind = k
        origin = o
    end constructor

    destructor Shape ()
    end destructor

    property Shape.size (byval index as integer) as double
        if index < 0 or index > 2 then return 0
        return sizes(index)
    end property

    property Shape.size (byval index as integer, byval value as double)
        if index >= 0 and index <= 2 then sizes(index) = value
    end property

    function Shape.area () as double
        select case kind
        case kindCircle
            return PI * SQUARE(sizes(0))
        case kindRectangle
            return sizes(0) * sizes(1)
        case kindTriangle
            dim as double s = perimeter() / 2
            return sqr(s * (s - sizes(0)) * (s - sizes(1)) * (s - sizes(2)))
        end select
        return 0
    end function

    function Shape.perimeter () as double
        select case kind
        case kindCircle
            return 2 * PI * sizes(0)
        case kindRectangle
            return 2 * (sizes(0) + sizes(1))
        case kindTriangle
            return sizes(0) + sizes(1) + sizes(2)
        end select
        return 0
    end function

    sub Shape.describe ()
        PRINT_ROW("area at " & origin, area())
        PRINT_ROW("perimeter", perimeter())
    end sub

end namespace

using Geometry

dim shared shapes(0 to MAX_SHAPES - 1) as Shape ptr
dim shared shapeCount as integer = 0

function addShape (byval s as Shape ptr) as integer
    if shapeCount >= MAX_SHAPES then return -1
    shapes(shapeCount) = s
    shapeCount += 1
    return shapeCount - 1
end function

function totalArea () as double
    dim total as double = 0
    for i as integer = 0 to shapeCount - 1
        total += shapes(i)->area()
    next
    return total
end function

sub printReport ()
    print REPORT_TITLE
    print string(len(REPORT_TITLE), "=")
    for i as integer = 0 to shapeCount - 1
        shapes(i)->describe()
    next
    PRINT_ROW("total area", totalArea())
end sub

sub releaseShapes ()
    for i as integer = 0 to shapeCount - 1
        delete shapes(i)
        shapes(i) = 0
    next
    shapeCount = 0
end sub

scope
    dim circle as Shape ptr = new Shape(kindCircle, Point2D(1, 1))
    circle->size(0) = 2.5
    addShape(circle)
    dim box as Shape ptr = new Shape(kindRectangle, Point2D(4, 0))
    box->size(0) = 3
    box->size(1) = 4
    addShape(box)
    dim tri as Shape ptr = new Shape(kindTriangle, Point2D(0, 5))
    tri->size(0) = 3 : tri->size(1) = 4 : tri->size(2) = 5
    addShape(tri)
end scope

printReport()
releaseShapes()
