// Preloaded into vantrel-fit by the tests: no thread can start, as under a limit on processes.
#include <pthread.h>

#include <cerrno>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }
