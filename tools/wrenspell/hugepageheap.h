#pragma once
// A run of wrenspell lasts a few dozen milliseconds, and a good part of that goes to page faults
// as its memory (the text, the dictionaries' tables, the memo) is touched for the first time.
// This makes the heap grow in large steps and asks for huge pages there, where one fault backs
// 2 MiB instead of 4 KiB; buffers up to 32 MiB, files to check among them, come from the heap
// too. A kernel that grants no huge pages, or another allocator, leaves things as they were.
// Called first thing in main, before the program allocates.
void UseHugePagesForTheHeap();
