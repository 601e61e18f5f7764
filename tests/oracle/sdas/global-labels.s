;; sdas global labels: "name::" exports the name, "name:" keeps it in the module.
	.module sums
	.area _CODE

_sum::
	ld	a,b
	add	a,c
	ret
_sum2::  ld a,(hl)   ; a global label before code
	ret
_lone::	; a global label before a comment
_half:
	nop
_inner:: add a,b
	ret
