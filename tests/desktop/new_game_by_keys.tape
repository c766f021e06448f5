# A new game played with the keyboard alone: the main menu, the intro skipped, the
# barman's welcome, the seekers, the barman's deal (quest 1 taken), then the garage
# panel and its door. One key press is a down and an up one frame later.
seed 12345
# the first key shows the focus: on New game, as Continue is locked
40 key down down
41 key up down
# New game
43 key down return
44 key up return
# the intro, skipped
56 key down return
57 key up return
# idx1: the barman speaks first; go on
129 key down return
130 key up return
# idx11
132 key down 1
133 key up 1
135 key down return
136 key up return
# idx12
138 key down 1
139 key up 1
141 key down return
142 key up return
# idx13
144 key down 1
145 key up 1
147 key down return
148 key up return
# idx14
150 key down 1
151 key up 1
153 key down return
154 key up return
# idx15
156 key down 1
157 key up 1
159 key down return
160 key up return
# idx16
162 key down 1
163 key up 1
165 key down return
166 key up return
# idx2: about himself
168 key down 1
169 key up 1
171 key down return
172 key up return
# idx21
174 key down 1
175 key up 1
177 key down return
178 key up return
# idx2 again: leave
180 key down 5
181 key up 5
183 key down return
184 key up return
# to the seekers' table
226 key down right
227 key up right
# talk to them
229 key down return
230 key up return
# the seekers, idx2
272 key down 1
273 key up 1
275 key down return
276 key up return
# the seekers, idx21
278 key down 1
279 key up 1
281 key down return
282 key up return
# the seekers, idx22
284 key down 1
285 key up 1
287 key down return
288 key up return
# the seekers, idx23
290 key down 1
291 key up 1
293 key down return
294 key up return
# the seekers, idx24
296 key down 1
297 key up 1
299 key down return
300 key up return
# the seekers, idx25
302 key down 1
303 key up 1
305 key down return
306 key up return
# back to the barman
348 key down left
349 key up left
# talk to him
351 key down return
352 key up return
# idx3: he speaks first; go on
394 key down return
395 key up return
# idx31
397 key down 1
398 key up 1
400 key down return
401 key up return
# idx32
403 key down 1
404 key up 1
406 key down return
407 key up return
# idx33
409 key down 1
410 key up 1
412 key down return
413 key up return
# idx34: the deal
415 key down 1
416 key up 1
# confirmed: quest 1
418 key down return
419 key up return
# the trader's panel
461 key down left
462 key up left
# the garage panel, shown while quest 1 runs
464 key down left
465 key up left
# open the garage door
467 key down return
468 key up return
# ends at frame 480
