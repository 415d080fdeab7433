#ifdef ALPHATEST
	if ( gl_FragColor.a < ALPHATEST ) discard;
#endif
