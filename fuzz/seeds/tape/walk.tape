# tarvik input tape
seed 1234
10 touch began 400.000 240.000 0
11 touch moved 410.500 242.000 0
12 touch ended 410.500 242.000 0
30 key down back
31 key up back
40 touch cancelled 12.000 300.000 2
