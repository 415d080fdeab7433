all: dep.o
CC := gcc
X = $(A $(B))
	$(CC) -o x: y
# c
!include x
bad = $(open
