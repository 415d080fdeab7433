CREATE TABLE IF NOT EXISTS `queries` (
  `id` INTEGER PRIMARY KEY,
  `sql` TEXT NOT NULL,
  `clock` FLOAT,
  `fullscan_step` INTEGER,
  `sort` INTEGER
);
