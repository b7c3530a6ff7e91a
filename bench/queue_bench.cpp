// The queue pass over 10,000 waiting messages (bench/QueueBench.h).
#define QUEUE_BENCH_MESSAGES 10000
#include "bench/QueueBench.h"

BENCHMARK_MAIN();
