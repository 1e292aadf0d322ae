"unterminated
sub s
end sub
