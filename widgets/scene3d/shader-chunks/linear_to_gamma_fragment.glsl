#ifdef GAMMA_OUTPUT
	gl_FragColor.xyz = sqrt( gl_FragColor.xyz );
#endif
