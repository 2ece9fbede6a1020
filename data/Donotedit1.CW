# Tovo Logger CW messages
# Run keys F1-F12
CQ,CQ TEST * TEST
Exch,! 5NN {EXCH}
TU,TU * TEST
My Call,*
His Call,!
Repeat,{EXCH} {EXCH}
QSO B4,QSO B4 TU * TEST
Again?,AGN?
Zone?,ZONE?
Nr?,NR?
Call?,CL?
QRL?,QRL?
# S&P keys F1-F12
S&&P Call,*
S&&P Exch,TU 5NN {EXCH}
S&&P TU,TU
S&&P Call2,* *
His Call,!
Repeat,{EXCH} {EXCH}
QSO B4,QSO B4
Again?,AGN?
Zone?,ZONE?
Nr?,NR?
Call?,CL?
QRL?,QRL?
