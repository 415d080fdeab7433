/* The tape-language library. */
#ifndef XEABRIM_LONBIR_H
#define XEABRIM_LONBIR_H

#include <xeabrim/lonbir-configuration.h>
#include <xeabrim/lonbir-instruction.h>
#include <xeabrim/lonbir-interpreter.h>
#include <xeabrim/lonbir-program.h>
#include <xeabrim/lonbir-tape.h>
#include <xeabrim/lonbir-types.h>

#endif
