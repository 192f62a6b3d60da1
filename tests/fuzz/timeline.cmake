sprout_fuzzer(fuzz_timeline TimelineFuzz.cpp DEPS engine_timeline)
