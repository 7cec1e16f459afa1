#include "encoder/video/bitstream/quantise.h"

#include "encoder/video/bitstream/quant_tables.h"
#include "dsp/x86/quantise_row_x86.h"

namespace {

constexpr int64_t kJustBelowHalf = (int64_t{1} << 29) - 1;

}  // namespace

void QuantiseRowPortable(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    for (int i = 0; i < 64; ++i) {
        const int64_t scaled = (int64_t{coefficients[i]} * row[i] + kJustBelowHalf) >> 30;
        quantised[i] = static_cast<int16_t>(static_cast<uint16_t>(scaled));
    }
}

QuantiseRowKernel QuantiseRowForm(KernelForm form)
{
    if (!KernelFormRuns(form)) {
        return nullptr;
    }
    switch (form) {
    case KERNEL_PLAIN:
        return QuantiseRowPortable;
#if defined(QUARV_X86_KERNELS)
    case KERNEL_SSE2:
        return QuantiseRowSse2;
    case KERNEL_SSE41:
        return QuantiseRowSse41;
#endif
#if defined(QUARV_AVX2_KERNELS)
    case KERNEL_AVX2:
        return QuantiseRowAvx2;
#endif
    default:
        return nullptr;
    }
}

namespace {

void FirstQuantiseRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]);

std::atomic<QuantiseRowKernel> gChosenQuantiseRow{FirstQuantiseRow};

void FirstQuantiseRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    ChooseAndCall(&gChosenQuantiseRow, QuantiseRowForm, row, coefficients, quantised);
}

}  // namespace

void QuantiseRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    gChosenQuantiseRow.load(std::memory_order_relaxed)(row, coefficients, quantised);
}

void QuantiseIntra(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseRow(kQuantIntra[quantiser], coefficients, quantised);
}

void QuantiseInter(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseRow(kQuantInter[quantiser], coefficients, quantised);
    if (quantised[0] < kMinInterDc) {
        quantised[0] = kMinInterDc;
    }
}
