/' open comment
 sub s