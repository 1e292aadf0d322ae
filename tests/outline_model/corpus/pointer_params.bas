sub f (a as function (b as sub (c as integer)) as integer, d = (1, 2))
end sub
