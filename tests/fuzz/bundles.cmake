# Version files ("Version.txt") come from the content network: decode, re-encode, decode again.
sprout_fuzzer(fuzz_version_file VersionFileFuzz.cpp DEPS sprout_content)
