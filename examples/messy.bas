'' messy.bas: a program with the faults the clean-up commands remove:
'' trailing blanks, runs of blank lines and tabs.

sub greet (byref who as string)   
	print "Hello, "; who	



end sub




dim names(0 to 2) as string  
names(0) = "Ada"	
names(1) = "Brian"


for i as integer = 0 to 1 
	greet(names(i))
next

