# Instructions of the disassembly tests: their bytes and their text are
# taken from this object and compared with what the listing prints.
	.text
	.globl	first
first:
	push	%ebp
	mov	%esp, %ebp
	sub	$0x10, %esp
	movl	$0x12345678, -4(%ebp)
	call	second
	lea	0x8(%ebx,%esi,4), %eax
	movzbl	(%ecx), %edx
	imul	$100, %eax, %eax
	shl	$3, %edx
	test	%eax, %eax
	jne	first
	xchg	%ax, %bx
	mov	%ax, %fs:0x20
	rep movsb
	cmp	$-1, %ecx
	add	0x1000, %edi
	movl	$0xdeadbeef, 0x11223344(,%eax,8)
	nop
	leave
	ret
second:
	int3
	jmp	first
	ret	$8
