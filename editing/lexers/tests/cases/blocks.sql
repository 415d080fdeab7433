BEGIN
  IF x THEN
    y := 'it''s';
  ELSE
    z := "q";
  END IF;
  CASE v
    WHEN 1 THEN a;
    WHEN 2 THEN b;
  END CASE;
  EXIT WHEN done;
END;
/* note */ -- line
/** @param p */
rem a remark
prompt hi there
SELECT `x` FROM t # c
