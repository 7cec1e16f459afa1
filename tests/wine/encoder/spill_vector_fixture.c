/* A DLL built to assume a 16-byte aligned stack on entry: it keeps a vector
   in a stack slot across a call and uses it as an aligned operand, which is
   what the stack-alignment check of quarvmake.dll must catch. */
typedef int Vector4 __attribute__((vector_size(16)));

void (*volatile gConsume)(Vector4 *);

__declspec(dllexport) int __stdcall SpillVector(const int *p) {
    Vector4 a = {p[0], p[1], p[2], p[3]};
    Vector4 b = a + a;
    gConsume(&b);
    Vector4 c = a * b;
    return c[0] + c[3];
}
