SELECT `x` FROM t # c
'a\'b' x
