'' inventory.bas: a stock list kept in an array of records, with a small
'' class hierarchy for the items and a union for packed codes.

#include once "file.bi"

#define INVENTORY_FILE "stock.txt"

const MAX_ITEMS = 100

union PackedCode
    value as ulong
    type
        shelf as ushort
        slot as ushort
    end type
end union

type Item extends object
    name as string
    quantity as integer
    code as PackedCode
    declare constructor (byref n as string, byval q as integer)
    declare virtual function price () as double
    declare function describe () as string
end type

type PricedItem extends Item
    private:
    unitPrice as double
    public:
    declare constructor (byref n as string, byval q as integer, byval p as double)
    declare function price () as double override
end type

constructor Item (byref n as string, byval q as integer)
    name = n
    quantity = q
end constructor

function Item.price () as double
    return 0
end function

function Item.describe () as string
    return name & " x" & quantity & " @ " & price()
end function

constructor PricedItem (byref n as string, byval q as integer, byval p as double)
    base(n, q)
    unitPrice = p
end constructor

function PricedItem.price () as double
    return unitPrice * quantity
end function

dim shared stock(1 to MAX_ITEMS) as Item ptr
dim shared stockCount as integer

private sub addItem (byval it as Item ptr)
    if stockCount < MAX_ITEMS then
        stockCount += 1
        stock(stockCount) = it
    end if
end sub

function stockValue () as double
    dim sum as double
    for i as integer = 1 to stockCount
        sum += stock(i)->price()
    next
    return sum
end function

sub saveStock (byref path as string)
    dim f as integer = freefile
    if open(path for output as #f) <> 0 then exit sub
    for i as integer = 1 to stockCount
        print #f, stock(i)->describe()
    next
    close #f
end sub

addItem(new PricedItem("bolts", 200, 0.05))
addItem(new PricedItem("nuts", 350, 0.03))
dim as PricedItem ptr washer = new PricedItem("washers", 90, 0.02)
with *washer
    .code.shelf = 3
    .code.slot = 14
end with
addItem(washer)
print "stock value: "; stockValue()
saveStock(INVENTORY_FILE)
