# MySQL: a hash in the first column starts a comment
CREATE TABLE users (
  id INT UNSIGNED AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(40) NOT NULL DEFAULT '',
  bio MEDIUMTEXT
) # not a comment here
INSERT INTO users (name, bio) VALUES ('O\'Brien', 'C:\\temp\\'), ('it''s', "say \"hi\"");
SELECT CONCAT(name, '!'), LENGTH(bio), ACSII(name) FROM users WHERE id = @uid AND x = :y;
/* a block comment
# and a hash line ends it */ still comment
SELECT 'open string \
continued', 'ends here\\' FROM dual;
