/* The text-editor framework: every public header.  */
#ifndef XEBRANT_XEBRANT_H
#define XEBRANT_XEBRANT_H

#include <xebrant/lovane-buffer.h>
#include <xebrant/lovane-file-loader.h>
#include <xebrant/lovane-file-metadata.h>
#include <xebrant/lovane-file-saver.h>
#include <xebrant/lovane-file.h>
#include <xebrant/lovane-fold-region.h>
#include <xebrant/lovane-gutter-renderer-folds.h>
#include <xebrant/lovane-info-bar.h>
#include <xebrant/lovane-tab.h>
#include <xebrant/lovane-types.h>
#include <xebrant/lovane-view.h>

#endif
