10 rem varnello demo disk
20 print chr$(147);"hello from the demo disk"
30 for i=1 to 10:print i;:next i
40 if peek(197)=64 then goto 40
50 sys 49152
60 end
