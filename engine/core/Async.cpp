#include "engine/core/Async.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

void LowerWorkerPriority() {
#ifdef __linux__
  // Linux gives each thread its own nice value, set through its thread id.
  if constexpr (kWorkerThreads)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace engine
