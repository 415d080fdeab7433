#ifdef USE_COLOR
	#ifdef GAMMA_INPUT
		vColor = color * color;
	#else
		vColor = color;
	#endif
#endif
