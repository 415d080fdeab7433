#ifdef USE_COLOR
	varying vec3 vColor;
#endif
