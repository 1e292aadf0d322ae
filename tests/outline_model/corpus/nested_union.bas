type T
  union
    a as integer
  end union
end type