/*
 * Result codes that leave as plain ints, so receivers depend on their numbers.
 */
#pragma once
enum class HttpLoaderCode : int { Ok = 0, TimeOut = 1, Error = 2 };
