/* The target the program installs at start-up.  */
#ifndef KEZSTUB_NATIVE_TARGET_H
#define KEZSTUB_NATIVE_TARGET_H

struct target_ops;

const target_ops *native_target ();

#endif
