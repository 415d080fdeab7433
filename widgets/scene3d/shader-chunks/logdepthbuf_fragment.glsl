#if defined( USE_LOGDEPTHBUF ) && defined( USE_LOGDEPTHBUF_EXT )
	gl_FragDepth = log2( vFragDepth ) * logDepthBufFC * 0.5;
#endif
