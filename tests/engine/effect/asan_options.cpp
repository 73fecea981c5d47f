// Under AddressSanitizer the effect tests also catch a read of a call's stack memory after the call
// has returned (a burst asked for by message builds its context there).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
#endif
