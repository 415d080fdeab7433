/* The whole 3D scene library.  */
#ifndef XECORIX_LORISK_H
#define XECORIX_LORISK_H

#include <xecorix/lorisk-types.h>
#include <xecorix/lorisk-object.h>
#include <xecorix/lorisk-scene.h>
#include <xecorix/lorisk-geometry.h>
#include <xecorix/lorisk-buffer.h>
#include <xecorix/lorisk-mesh.h>
#include <xecorix/lorisk-camera.h>
#include <xecorix/lorisk-light.h>
#include <xecorix/lorisk-material.h>
#include <xecorix/lorisk-texture.h>
#include <xecorix/lorisk-shader.h>
#include <xecorix/lorisk-program.h>
#include <xecorix/lorisk-renderer.h>
#include <xecorix/lorisk-loader.h>
#include <xecorix/lorisk-area.h>

#endif
