#pragma once
// The result message of one HttpLoader task (name "HTTP_LOADER"): "Status", "Dsp" on failure,
// and the content (the body as text) on success without a save path.
#include <string>

#include "content/HttpLoaderCode.h"

struct HttpLoaderMessage {
    static constexpr const char* Name = "HTTP_LOADER";
    const void* Sender = nullptr;
    HttpLoaderCode Status = HttpLoaderCode::Ok;
    std::string Dsp;
    std::string Content;
};
