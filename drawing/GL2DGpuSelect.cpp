// Data exports that ask laptop graphics drivers (NVIDIA Optimus, AMD PowerXpress) to run
// the program on the discrete GPU. Each program links this file once and exports its
// symbols (see vorex_link_gpu_select in this folder's CMakeLists.txt).
#if defined(_WIN32)
#define VOREX_GPU_EXPORT __declspec(dllexport)
#else
#define VOREX_GPU_EXPORT __attribute__((visibility("default"), used))
#endif

extern "C"
{
    VOREX_GPU_EXPORT int NvOptimusEnablement = 1;
    VOREX_GPU_EXPORT int AmdPowerXpressRequestHighPerformance = 1;
}
