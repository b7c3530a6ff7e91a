// The queue pass over 100,000 waiting messages (bench/QueueBench.h): a pass that grows
// faster than the Outbox shows here against the row at 10,000.
#define QUEUE_BENCH_MESSAGES 100000
#include "bench/QueueBench.h"

BENCHMARK_MAIN();
