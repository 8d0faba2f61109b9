/* setjmp and longjmp, with which libpng and FreeType leave a failed operation. They keep every register
   that a called function must preserve, which fills the compiler's 256-byte jmp_buf all but 16 bytes. */

.macro for_each_register action
  .set offset, 0
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
    \action movq, %\register
    .set offset, offset + 8
  .endr
  .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    \action movups, %xmm\number
    .set offset, offset + 16
  .endr
  .set stack_pointer, offset
  .set return_address, offset + 8
.endm

.macro save move, register
  \move \register, offset(%rcx)
.endm

.macro restore move, register
  \move offset(%rcx), \register
.endm

  .text
  .globl _setjmp, longjmp

_setjmp:
  for_each_register save
  leaq 8(%rsp), %rax
  movq %rax, stack_pointer(%rcx)
  movq (%rsp), %rax
  movq %rax, return_address(%rcx)
  xorl %eax, %eax
  ret

longjmp:
  for_each_register restore
  movq stack_pointer(%rcx), %rsp
  movl %edx, %eax
  cmpl $1, %eax /* A value of 0 arrives as 1. */
  adcl $0, %eax
  jmp *return_address(%rcx)
