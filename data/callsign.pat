! Busted-call patterns. Lines come in pairs: a message, then its pattern. A line beginning
! with "!" where a message is due is a comment.
!
! A pattern is matched against the key: the call, "=", the band class (1 = 160 m, 2 = 80 m,
! 3 = 40 m, 4 = 20 m, 5 = 15 m, 6 = 10 m) and the mode class (C = CW, S = SSB, O = other),
! for instance K1ABC=4C. It fits when it fits the key's beginning. Elements:
!   :A :D :N   one letter, digit, letter or digit
!   -A -D -N   an optional one
!   +A +D +N   one or more, as many as there are (nothing is given back)
!   *A *D *N   none or more, as many as there are
!   [ABC] [A-C]  one of these; [!ABC] none of these
!   any other character stands for itself
! Pattern lines may hold only A-Z, 0-9 and ! * + - = : [ ]
! The first pattern that fits gives its message; a call that none fits is OK.
!
! The messages below also tell the program that a text is no call (decoded digital text).
!
Error - Call too short!
:N=
Error - Call too short!
:N:N=
Warning - Call too short?
:A:A:D=
Warning - Call too short?
:D:A:D=
Error - Starts with 2 numbers!
:D:D
Error - Starts with 3 characters!
:A:A:A
Error - Starts with number then 3 characters!
:D:A:A:A
Warning - Call too long?
:N:N:N:N:N:N:N:N:N
Error - Ends in a number!
+A+D=
Error - Ends in a number!
+A+D+A+D=
Error - Ends in a number!
:D+A+D=
Error - Ends in a number!
:D+A+D+A+D=
Warning - More than 3 characters in suffix?
+A+D:A:A:A:A
Warning - More than 3 characters in suffix?
:D+A+D:A:A:A:A
Error - Maybe missing portable, or parts of 2 calls?
+A+D+A+D+A
Error - Maybe missing portable, or parts of 2 calls?
:D+A+D+A+D+A
