#pragma once

// Marks a plainly written loop for the auto-vectoriser to be cloned for AVX2 and AVX-512, the
// clone picked at load time for the processor the program runs on; the baseline build stays
// portable.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define LUMIVEX_CLONES __attribute__((target_clones("default", "avx2", "arch=x86-64-v4")))
#else
#define LUMIVEX_CLONES
#endif
