# Known x86-64 prologues for the prologue analysis; objdump's listing of
# the assembled object is the test's oracle.
	.text
p_frame:
	push	%rbp
	mov	%rsp, %rbp
	sub	$0x10, %rsp
	nop
	ret
p_frame_load:
	push	%rbp
	{load} mov %rsp, %rbp
	nop
	ret
p_frame_scheduled:
	push	%rbp
	xor	%eax, %eax
	mov	%rsp, %rbp
	ret
p_push_only:
	push	%rbp
	push	%rbx
	ret
p_none:
	sub	$8, %rsp
	ret
p_realign_lea:
	lea	0x8(%rsp), %r10
	and	$-16, %rsp
	pushq	-0x8(%r10)
	push	%rbp
	mov	%rsp, %rbp
	ret
p_realign_push:
	push	%rdi
	lea	0x10(%rsp), %rdi
	and	$-32, %rsp
	pushq	-0x8(%rdi)
	push	%rbp
	mov	%rsp, %rbp
	ret
p_realign_r10_push:
	push	%r10
	lea	0x10(%rsp), %r10
	and	$-16, %rsp
	pushq	-0x8(%r10)
	push	%rbp
	ret
p_realign_imm32:
	lea	0x8(%rsp), %rcx
	and	$-0x1000, %rsp
	pushq	-0x8(%rcx)
	nop
	ret
p_realign_rbp:
	lea	0x8(%rsp), %rbp
	and	$-16, %rsp
	pushq	-0x8(%rbp)
	ret
p_realign_mismatch:
	push	%rdi
	lea	0x10(%rsp), %rsi
	and	$-16, %rsp
	pushq	-0x8(%rsi)
	ret
