#ifdef USE_SHADOWMAP
	vec3 shadowColor = vec3( 1.0 );
	for ( int i = 0; i < MAX_SHADOWS; i ++ ) {
		vec3 shadowCoord = vShadowCoord[ i ].xyz / vShadowCoord[ i ].w;
		bool inFrustum = shadowCoord.x >= 0.0 && shadowCoord.x <= 1.0 && shadowCoord.y >= 0.0 && shadowCoord.y <= 1.0 && shadowCoord.z <= 1.0;
		if ( inFrustum ) {
			shadowCoord.z += shadowBias[ i ];
			#ifdef SHADOWMAP_SOFT
				float shadow = 0.0;
				float xPixelOffset = 1.0 / shadowMapSize[ i ].x;
				float yPixelOffset = 1.0 / shadowMapSize[ i ].y;
				for ( float y = -1.0; y <= 1.0; y += 1.0 ) {
					for ( float x = -1.0; x <= 1.0; x += 1.0 ) {
						float d = unpackDepth( texture2D( shadowMap[ i ], shadowCoord.xy + vec2( x * xPixelOffset, y * yPixelOffset ) ) );
						if ( d < shadowCoord.z ) shadow += 1.0;
					}
				}
				shadow /= 9.0;
				shadowColor = shadowColor * vec3( 1.0 - shadowDarkness[ i ] * shadow );
			#else
				float d = unpackDepth( texture2D( shadowMap[ i ], shadowCoord.xy ) );
				if ( d < shadowCoord.z ) shadowColor = shadowColor * vec3( 1.0 - shadowDarkness[ i ] );
			#endif
		}
		#ifdef SHADOWMAP_DEBUG
			if ( inFrustum ) gl_FragColor.xyz *= vec3( 1.0, 0.5, 0.5 );
		#endif
	}
	gl_FragColor.xyz = gl_FragColor.xyz * shadowColor;
#endif
