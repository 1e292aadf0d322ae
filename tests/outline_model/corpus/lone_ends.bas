end
end sub
end namespace
#
#endmacro
