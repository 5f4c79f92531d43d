#pragma once

// Keeps freed image-sized buffers in the heap for reuse. Every composition allocates and frees a
// dozen buffers of 0.6 to 2.4 MB; left to its defaults the C library hands each one back to the
// system and the next one costs hundreds of page faults. Called once at program start.
void keepImageBuffersInHeap();
