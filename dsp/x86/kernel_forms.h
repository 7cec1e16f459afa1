// The instruction-set forms of the transform kernels (quantiser, inverse
// transform, coefficient group scan). Every kernel has a plain C++ form, the
// reference of all others; the vector forms compute exactly the same results.
//
// SSE2 forms are built where the compiler targets SSE2 (every x86-64 build and
// the 32-bit Windows build). SSE4.1 and AVX2 forms are built for GCC-compatible
// x86 compilers as functions of their own target, and run only where the
// processor reports the instruction set. Each kernel picks its fastest form
// once, at first use; the harness tests and benchmarks reach every form
// through the kernel's Form function.
#pragma once

#include <atomic>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define QUARV_X86_KERNELS 1
#define QUARV_TARGET_SSE41 __attribute__((target("sse4.1")))
// 64-bit Windows gives no 32-byte stack alignment and GCC there may spill
// 256-bit registers with aligned moves, so the AVX2 forms stay out of it.
#if !defined(_WIN64)
#define QUARV_AVX2_KERNELS 1
#define QUARV_TARGET_AVX2 __attribute__((target("avx2")))
#endif
#endif

// Plainest first; a higher form needs the instruction sets of the lower ones.
enum KernelForm { KERNEL_PLAIN, KERNEL_SSE2, KERNEL_SSE41, KERNEL_AVX2 };
constexpr int kKernelFormCount = 4;

// Whether this build has forms of the set and this processor runs them.
bool KernelFormRuns(KernelForm form);

// The highest form that formOf offers here (every kernel has a plain one).
template <typename Kernel>
Kernel HighestKernelForm(Kernel (*formOf)(KernelForm))
{
    Kernel kernel = nullptr;
    for (int form = kKernelFormCount - 1; kernel == nullptr; --form) {
        kernel = formOf(static_cast<KernelForm>(form));
    }
    return kernel;
}

// The kernels call through an atomic pointer that starts at a first-call
// function, which stores the highest form and runs it: afterwards a call costs
// a load and a jump. Threads that race at the first call store the same form,
// so no lock is needed.
template <typename Kernel, typename... Arguments>
void ChooseAndCall(std::atomic<Kernel> *chosen, Kernel (*formOf)(KernelForm), Arguments... arguments)
{
    const Kernel kernel = HighestKernelForm(formOf);
    chosen->store(kernel, std::memory_order_relaxed);
    kernel(arguments...);
}
