/* The naive Bayes classifier library. */
#ifndef XEMARVIT_BAYES_H
#define XEMARVIT_BAYES_H

#include <xemarvit/bayes-classifier.h>
#include <xemarvit/bayes-guess.h>
#include <xemarvit/bayes-storage.h>
#include <xemarvit/bayes-storage-memory.h>

#endif
