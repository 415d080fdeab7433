#ifdef USE_COLOR
	gl_FragColor = gl_FragColor * vec4( vColor, 1.0 );
#endif
