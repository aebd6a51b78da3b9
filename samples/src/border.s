; Prints a greeting through the kernal and cycles the border colour until a key is pressed.
        .org    $bffe
        .word   $c000           ; load address
start:  ldx     #0
print:  lda     message,x
        beq     cycle
        jsr     $ffd2           ; print the character
        inx
        bne     print
cycle:  inc     $d020
        jsr     $ffe4           ; key pressed?
        beq     cycle
        rts
message:
        .byte   $0d, "HELLO FROM MACHINE CODE", $0d, 0
